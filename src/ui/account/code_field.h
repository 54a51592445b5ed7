#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringView>

// E-mailed codes are six number characters; a code field keeps only those.
QString codeDigits(QStringView text);

// A field for an e-mailed code: whatever is typed or pasted, it keeps the
// first six number characters and drops every other character. Its
// placeholder shows until the first digit, also while the caret is in it.
class CodeField : public QLineEdit {
    Q_OBJECT
public:
    CodeField(int pixelSize, QWidget* parent = nullptr);

    bool complete() const;

signals:
    // After every change, once the text holds only the code.
    void codeChanged(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
};
