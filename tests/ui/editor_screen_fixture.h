#pragma once

#include "editor/editor_fixture.h"
#include "ui/editor/caption_box/caption_box.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/caption_box/caption_text_edit.h"
#include "ui/editor/editor_view.h"

#include "screen_harness.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

// The editor screen in a window of its own over a model with fake dialogs,
// exports and a tiny dictionary, shown and active so that keys and focus
// behave as on a desktop.
class EditorScreenTest : public EditorTest {
protected:
    // `ports`: the model's own media and tasks; none: the scripted ones.
    explicit EditorScreenTest(std::optional<EditorModel::Ports> ports = std::nullopt)
        : EditorTest(std::move(ports))
        , screenDefaults(settingsFolder.filePath(QStringLiteral("defaults.json")))
    {
    }

    // A video of `duration` seconds open with the captions, the first selected.
    void openEditor(const Captions& captions, double duration = 100, bool advanced = false)
    {
        screenDefaults.setValue(QStringLiteral("editorAdvanced"), advanced);
        model.setVideo(QStringLiteral("/videos/Talk.mov"), QStringLiteral("/videos/Talk.mov"));
        open(captions, duration);
        model.select(0, false);
        showEditor();
    }

    void showEditor()
    {
        view.reset();
        view = std::make_unique<EditorView>(model, styles, stack, screenDefaults);
        view->resize(1280, 820);
        view->show();
        QApplication::setActiveWindow(view.get());
        ScreenHarness::settle();
    }

    CaptionTextEdit* box() const { return view->captionBox()->textBox(); }
    QLineEdit* field(CaptionBox::TimeField which) const { return view->captionBox()->field(which); }

    // Clicks into the text box and replaces its text by typing.
    void typeOver(const QString& text)
    {
        QTest::mouseClick(box()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box(), Qt::Key_Backspace);
        else
            QTest::keyClicks(box(), text);
        ScreenHarness::settle();
    }

    void key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(target, key, modifiers);
        ScreenHarness::settle();
    }

    void clickRow(int row)
    {
        QListView* list = view->captionList()->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, view->captionList()->rowRect(row).center());
        ScreenHarness::settle();
    }

    QStringList stepNames() const
    {
        QStringList names;
        for (int i = 0; i < stack.count(); ++i)
            names << stack.text(i);
        return names;
    }

    QTemporaryDir settingsFolder;
    UserDefaults screenDefaults;
    std::unique_ptr<EditorView> view;
};
