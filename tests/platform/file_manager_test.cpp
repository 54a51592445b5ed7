// Showing a file in the file manager. Runs through with_private_bus.sh,
// where the test itself plays the file manager.

#include "platform/file_manager.h"
#include "support/qt_printers.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// The class info sets the interface name under which the slots are exported. Without it Qt would
// derive a name from the class, and calls to the real interface would not match.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

// Catches what would otherwise be opened on the desktop.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class FileManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("KELVO_PRIVATE_BUS"))
            GTEST_SKIP() << "Runs only through with_private_bus.sh, on a bus of its own.";
        ASSERT_TRUE(bus.isConnected());
        // The handler is global to the process and points into this fixture, so TearDown has to
        // unset it before the fixture goes away.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        // The file is only named, never created. The space in its name makes the encoding visible:
        // it must arrive as Kelvo%201.4.dmg.
        file = folder.filePath(QStringLiteral("Kelvo 1.4.dmg"));
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QDBusConnection bus = QDBusConnection::sessionBus();
    QTemporaryDir folder;
    QString file;
    OpenedUrls opened;
};

TEST_F(FileManagerTest, AsksTheFileManagerToShowTheFile)
{
    FakeFileManager fileManager;
    // The object goes up before the name, so that whoever finds the name also finds the object.
    ASSERT_TRUE(bus.registerObject(fileManagerPath, &fileManager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(fileManagerService));
    showInFileManager(file);
    // qWaitFor processes events while it waits, which gives the fake's slot a chance to run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }));
    EXPECT_EQ(fileManager.shown, QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(fileManager.shown[0].endsWith(u"/Kelvo%201.4.dmg"));
    EXPECT_TRUE(opened.opened.isEmpty());
    // The session bus connection outlives the test, so a name left registered would still be there
    // for the test without a file manager.
    bus.unregisterService(fileManagerService);
    bus.unregisterObject(fileManagerPath);
}

TEST_F(FileManagerTest, OpensTheFolderWithoutAFileManager)
{
    // This test registers no service, so the fallback has to open the containing folder, not the
    // file itself.
    showInFileManager(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.opened.isEmpty(); }));
    EXPECT_EQ(opened.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
}

}  // namespace

#include "file_manager_test.moc"
