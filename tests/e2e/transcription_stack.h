#pragma once

#include "platform/user_defaults.h"
#include "service/account.h"
#include "service/account_api.h"
#include "service/stand_in_service.h"
#include "service/token_store.h"
#include "transcribe/app_model.h"
#include "transcribe/app_model_fakes.h"
#include "transcribe/sign_engine.h"
#include "transcribe/standard_model_ports.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The application below its screens: the transcription model with the real
// sign engine host, which runs the stand-in engine as a child process, and
// the real account, both talking to the in-process stand-in service over
// loopback, while FFmpeg decodes the video in real time. Only the dialogs,
// the desktop and the update checker are fakes. Everything lives on the
// calling thread, whose event loop the waits below turn.
class TranscriptionStack {
public:
    static inline const QString userName = QStringLiteral("ana");

    // The model's waits shortened so that a run ends soon after its video.
    static AppModelTiming quickTiming()
    {
        AppModelTiming timing;
        timing.finalTextPoll = 0.05;
        timing.finalTextQuiet = 0.5;
        timing.finalTextLimit = 5;
        timing.restartDelay = std::chrono::milliseconds(50);
        return timing;
    }

    // The engine runs in the fault mode given, if any (tools/sign-engine/engine_mode.h).
    explicit TranscriptionStack(const QString& enginePath, const QByteArray& engineMode = {},
                                const AppModelTiming timing = quickTiming())
    {
        qputenv("KELVO_SIGN_ENGINE", enginePath.toLocal8Bit());
        qputenv("KELVO_ENGINE_MODE", engineMode);
        listening = service.listen();
        api->store().put({.userName = userName,
                          .password = QStringLiteral("secret"),
                          .email = userName + QStringLiteral("@example.org"),
                          .agreedTerms = api->store().termsVersion()});
        auto account = std::make_unique<Account>(ServiceConfig{.baseUrl = service.baseUrl()},
                                                 TokenStore::inMemory(api->signInToken(userName)), defaults);
        engine = SignEngine::create();
        auto d = std::make_unique<FakeDialogs>();
        auto s = std::make_unique<FakeSystem>();
        dialogs = d.get();
        system = s.get();
        model = std::make_unique<AppModel>(
            AppModel::Ports{.engine = std::make_unique<SignEngineControl>(engine),
                            .account = std::make_unique<AccountAccess>(std::move(account)),
                            .updates = std::make_unique<FakeUpdates>(),
                            .media = std::make_shared<FFmpegVideoMedia>(),
                            .dialogs = std::move(d),
                            .tasks = std::make_unique<PooledModelTasks>(),
                            .system = std::move(s)},
            defaults, timing);
        QObject::connect(model.get(), &AppModel::statusChanged, [this] { statuses << model->status(); });
    }

    // Quits as the application does, then lets the engine and the links go:
    // nothing of a test runs on into the next.
    ~TranscriptionStack()
    {
        bool quitted = false;
        model->quit([&] { quitted = true; });
        waitFor([&] { return quitted; });
        model.reset();
        engine.reset();
        waitFor([&] { return service.openSessions() == 0; });
    }

    TranscriptionStack(const TranscriptionStack&) = delete;
    TranscriptionStack& operator=(const TranscriptionStack&) = delete;

    // Turns the event loop until the condition holds; false when it didn't
    // within the limit, which is generous: a loaded machine runs the tests.
    static bool waitFor(const std::function<bool()>& condition, const int milliseconds = 30'000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    // What the user does first: opens the video, and the application starts
    // up (account, then the engine). True once the video is loaded and the
    // engine is ready and connected.
    bool openAndGetReady(const QString& video)
    {
        model->openVideo(video);
        if (!waitFor([&] { return model->video().has_value(); }))
            return false;
        model->wireUp();
        return waitFor([&] { return model->modelReady() && model->connected(); });
    }

    // Clicks Start and waits until the run has played its video and closed.
    bool transcribe()
    {
        model->start();
        if (model->run() != RunState::running)
            return false;
        return waitFor([&] { return model->run() == RunState::finished; }, 120'000);
    }

    // Saves in the format through the save panel, which answers `path`.
    void save(const SaveFormat format, const QString& path)
    {
        dialogs->saveAs = path;
        model->save(format);
    }

    StandInService service;
    AccountApi* const api = new AccountApi(service, AccountApi::Controls::forTests);
    bool listening = false;
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    std::shared_ptr<SignEngine> engine;
    FakeDialogs* dialogs = nullptr;
    FakeSystem* system = nullptr;
    std::unique_ptr<AppModel> model;
    QStringList statuses;  // every status the model showed, in order
};
