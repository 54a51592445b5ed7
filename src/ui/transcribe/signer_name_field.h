#pragma once

#include <QWidget>

class AppModel;
class ColorDot;
class QLineEdit;

// The name of the person about to be transcribed, beside the colour they
// will get; an empty field stands for the name the model would give them.
class SignerNameField : public QWidget {
    Q_OBJECT

public:
    explicit SignerNameField(AppModel& model, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    ColorDot* dot() const { return dot_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    ColorDot* dot_;
    QLineEdit* field_;
};
