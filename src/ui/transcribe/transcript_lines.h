#pragma once

#include <QScrollArea>

class AppModel;
class QLabel;
class QVBoxLayout;

// The current signer's sentences, each after its time, then the text still
// being recognised, in a scrolling column whose text can be selected. A new
// sentence or a change of the text in progress brings the end into view;
// nothing else moves it.
class TranscriptLines : public QScrollArea {
    Q_OBJECT

public:
    TranscriptLines(AppModel& model, double textSize, QWidget* parent = nullptr);

    void setTextSize(double textSize);
    // The rows shown: the sentences, then the text in progress.
    int rowCount() const;
    // The time and text cells of a row; no time cell while times are hidden.
    QLabel* timeCell(int row) const;
    QLabel* textCell(int row) const;

private:
    class Row;

    void refresh();
    void followEnd();
    Row* row(int index) const;

    AppModel& model_;
    double textSize_;
    QWidget* column_;
    QWidget* settled_;
    QVBoxLayout* settledRows_;
    // The text in progress, hidden while there is none.
    Row* inProgressRow_;
    // What the end follows: the number of sentences and the text in progress.
    qsizetype lineCount_;
    QString inProgress_;
};
