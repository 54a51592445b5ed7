#pragma once

#include <QWidget>

class AppModel;
class QVBoxLayout;

// The signers already transcribed in this video, each with its colour, name,
// word count and a button that removes it (after the model asks).
class SignersList : public QWidget {
    Q_OBJECT

public:
    explicit SignersList(AppModel& model, QWidget* parent = nullptr);

    // The row of each finished signer, in order.
    QList<QWidget*> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    QVBoxLayout* rows_;
};
