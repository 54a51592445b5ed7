/*
 * Attaches one callback to five change signals of the model; it reads the state when it runs,
 * through a reference, so the model must outlive the attachments.
 */
#include "ui/transcribe/follow_engine.h"

#include "transcribe/app_model.h"
#include "ui/kit/reaction_pump.h"

void followEngine(AppModel& model, QObject* context, std::function<void(EngineDisplay)> show)
{
    auto& pump = ReactionPump::shared();
    for (auto changed : {&AppModel::runChanged, &AppModel::connectedChanged, &AppModel::warmingChanged,
                         &AppModel::modelReadyChanged, &AppModel::connectionLostChanged})
        pump.attach(&model, changed, context, [&model, show] { show(model.engine()); });
}
