#pragma once

#include "account_fixture.h"
#include "platform/folders.h"
#include "service/update_api.h"
#include "service/updates.h"

#include <QDir>
#include <QFile>

inline void PrintTo(const UpdateState& state, std::ostream* out)
{
    static const char* const kinds[] = {"available", "downloading", "downloaded", "failed", "upToDate"};
    *out << kinds[int(state.kind)] << "(\"" << state.release.version.toStdString() << "\"";
    if (state.kind == UpdateState::Kind::downloading)
        *out << ", " << state.fraction;
    if (!state.file.isEmpty() || !state.message.isEmpty())
        *out << ", \"" << (state.file + state.message).toStdString() << '"';
    *out << ')';
}

// An update checker of a running version 1.2, talking to the stand-in
// service with the account of a signed-in user. Downloaded installers are
// noted instead of shown.
class UpdatesFixture : public AccountFixture {
protected:
    static inline const QString running = QStringLiteral("1.2");

    // The tests of one process share a home.
    void SetUp() override
    {
        AccountFixture::SetUp();
        QDir(Folders::downloads()).removeRecursively();
        QFile::remove(Folders::downloads());
    }

    // Started before the token is stored, so that the first check is the
    // test's own.
    Updates& makeUpdates(UpdatesTiming timing = {})
    {
        makeAccount();
        updates = std::make_unique<Updates>(defaults, timing, running);
        updates->showFile = [this](const QString& file) { shown.append(file); };
        updates->start(*account);
        account->saveToken(addUser(QStringLiteral("ann")));
        return *updates;
    }

    void check()
    {
        bool finished = false;
        updates->check([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    }

    // A check answered with exactly this body.
    void checkAnswered(const QByteArray& body, int status = 200)
    {
        script(QStringLiteral("account"), status, body);
        check();
    }

    static QByteArray offerOf(const QString& version, const QByteArray& more = {})
    {
        return R"({"latest": {"app": "kelvo", "version": ")" + version.toUtf8() + '"' + more + "}}";
    }

    static Updates::Release releaseOf(const QString& version) { return {.version = version}; }

    // Offers the version with an installer of these bytes, said to be of
    // their size unless the offer says another.
    void offerInstaller(const QString& version, const Installer& installer,
                        std::optional<qsizetype> offeredSize = std::nullopt)
    {
        updateApi->setInstaller(installer);
        updateApi->offerVersion(version);
        if (offeredSize) {
            updateApi->offer({{QStringLiteral("app"), QStringLiteral("kelvo")},
                              {QStringLiteral("version"), version},
                              {QStringLiteral("size"), *offeredSize}});
        }
        check();
    }

    void waitFor(const std::function<bool(const UpdateState&)>& reached)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return reached(updates->state()); }))
            << testing::PrintToString(updates->state());
    }

    void waitUntilOver()
    {
        waitFor([](const UpdateState& state) {
            return state.kind == UpdateState::Kind::downloaded || state.kind == UpdateState::Kind::failed;
        });
    }

    static QString downloaded(const QString& name) { return QDir(Folders::downloads()).filePath(name); }

    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Everything in the Downloads folder, temporary files included.
    static QStringList downloadsFolder() { return QDir(Folders::downloads()).entryList(QDir::Files | QDir::Hidden); }

    UpdateApi* updateApi = new UpdateApi(service, *api);
    std::unique_ptr<Updates> updates;
    QStringList shown;
};
