/*
 * Answers a panel's reads from plain fields and appends its calls to lists that a test can compare
 * in order. Most calls also store the new value and emit `changed`, so the panel refreshes from
 * the state it has just asked for.
 */
#pragma once

#include "ui/editor/panels/panel_editor.h"

#include <QStringList>

// The editor model as the panels see it, with every call they make
// recorded; tests set what it reads and emit `changed` as the model would.
struct FakePanelEditor final : PanelEditor {
    // Equality compares the seconds exactly, without a tolerance.
    struct Shift {
        ShiftScope scope;
        double seconds;
        friend bool operator==(const Shift&, const Shift&) = default;
    };
    struct Placing {
        QString action;
        Captions::Position position;
        std::optional<double> height;
        friend bool operator==(const Placing&, const Placing&) = default;
    };

    // Independent of shownLines: filling one leaves the other as it was, so a test sets whichever
    // its panel reads.
    Captions document;
    std::vector<Captions::Line> shownLines;
    double time = 0;
    std::optional<int> splittingCaption;
    int splitWord = 1;
    // Not derived from splitWord; setSplitAt leaves it alone, so a test sets it by hand.
    std::optional<double> redLine;

    std::vector<Shift> shifts;
    std::vector<Placing> placings;
    std::vector<double> seeks;
    std::vector<std::pair<int, int>> splits;

    const Captions& captions() const override { return document; }
    const std::vector<Captions::Line>& lines() const override { return shownLines; }
    double playhead() const override { return time; }
    std::optional<int> splitting() const override { return splittingCaption; }
    int splitAt() const override { return splitWord; }
    std::optional<double> splitTime() const override { return redLine; }

    void setPosition(const QString& actionName, Captions::Position position, std::optional<double> height) override
    {
        // The height is only recorded; the document takes over just the position.
        placings.push_back({actionName, position, height});
        document.position = position;
        emit changed();
    }
    // Records only: no line moves and `changed` is not emitted.
    void shiftTimes(ShiftScope scope, double seconds) override { shifts.push_back({scope, seconds}); }
    void seek(double seconds) override
    {
        // Recorded and stored before the signal, so a directly connected slot already finds the
        // new time.
        seeks.push_back(seconds);
        time = seconds;
        emit changed();
    }
    void setSplitting(std::optional<int> caption) override
    {
        splittingCaption = caption;
        emit changed();
    }
    void setSplitAt(int word) override
    {
        splitWord = word;
        emit changed();
    }
    void finishSplit(int caption, int word) override
    {
        // The lines stay unsplit; only the splitting state ends, and splitWord keeps its value.
        splits.emplace_back(caption, word);
        splittingCaption.reset();
        emit changed();
    }

    // One caption line per text, a second apart.
    void showCaptions(const QStringList& texts)
    {
        shownLines.clear();
        // Numbers start at 0, and three texts give 0 to 0.9, 1 to 1.9 and 2 to 2.9, so lines never
        // overlap.
        for (int index = 0; index < texts.size(); ++index) {
            Captions::Line line;
            line.number = index;
            line.start = index;
            line.end = index + 0.9;
            line.text = texts[index];
            shownLines.push_back(line);
        }
        emit changed();
    }
};
