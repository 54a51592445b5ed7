#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The settings tabs' grouped form: sections of rows on glass cards, each
// optionally headed by a text above its card.
class SettingsForm : public QWidget {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // A new section at the end; its rows go into the returned card.
    QWidget* addSection(const QString& header = {});
    // Appends a row to a section.
    static void addRow(QWidget* section, QWidget* row);
    // Appends a row of a label and its value on the right.
    static void addLabelledRow(QWidget* section, const QString& label, QWidget* value);
    static void addLabelledRow(QWidget* section, const QString& label, const QString& value);
    // Removes every section.
    void clear();

    // A note under a control: small, secondary, wrapping to its full height.
    static QLabel* note(const QString& text, QWidget* parent);

private:
    QVBoxLayout* sections_;
};
