#pragma once

#include <QWidget>

// The round mark beside a step of the guide: the step's number on the accent
// colour, or a checkmark on green once the step is done.
class StepBadge : public QWidget {
    Q_OBJECT

public:
    explicit StepBadge(int number, QWidget* parent = nullptr);

    bool done() const { return done_; }
    void setDone(bool done);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    bool done_ = false;
};
