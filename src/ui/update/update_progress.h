#pragma once

#include <QWidget>

class QLabel;
class Updates;

// How the download of the offered release goes: a progress bar while it
// comes in, a note on the saved installer, or the failure in orange. Shows
// nothing otherwise (it then takes no room).
class UpdateProgress : public QWidget {
    Q_OBJECT

public:
    explicit UpdateProgress(Updates& updates, QWidget* parent = nullptr);

    // The note under a downloaded installer.
    static QString downloadedNote();

private:
    void refresh();

    Updates& updates_;
    QWidget* downloading_;
    QWidget* bar_;
    QLabel* note_;
    QLabel* failure_;
};
