#pragma once

#include "ui/kit/capsule_button.h"

class Spinner;

// The primary button of an account form: its title, or a small spinner in
// the title's place while the form's request runs. The title sits in a
// frame of a fixed width, so the button keeps its size either way.
class WorkingButton : public CapsuleButton {
    Q_OBJECT
public:
    WorkingButton(const QString& title, int width, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setWorking(bool working);
    bool working() const { return working_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
    Spinner* spinner_;
    bool working_ = false;
};
