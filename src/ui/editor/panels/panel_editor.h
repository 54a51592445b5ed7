#pragma once

#include "captions/captions.h"
#include "editor/editor_model.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// What the editor's panels read and change of the editor model, through its
// own operations (EditorModelPanels); tests give a fake. `changed` follows
// any change of what they read.
class PanelEditor : public QObject {
    Q_OBJECT

public:
    using ShiftScope = EditorEdits::ShiftScope;

    using QObject::QObject;

    virtual const Captions& captions() const = 0;
    virtual const std::vector<Captions::Line>& lines() const = 0;
    virtual double playhead() const = 0;
    virtual std::optional<int> splitting() const = 0;
    virtual int splitAt() const = 0;
    virtual std::optional<double> splitTime() const = 0;

    // One undo step under the action's name; no height keeps the stored one.
    virtual void setPosition(const QString& actionName, Captions::Position position,
                             std::optional<double> height) = 0;
    // Negative seconds move earlier.
    virtual void shiftTimes(ShiftScope scope, double seconds) = 0;
    virtual void seek(double time) = 0;
    virtual void setSplitting(std::optional<int> caption) = 0;
    virtual void setSplitAt(int word) = 0;
    virtual void finishSplit(int caption, int word) = 0;

signals:
    void changed();
};
