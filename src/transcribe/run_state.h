#pragma once

// The transcription run's state. Many operations refuse to act while a run
// is active: running, paused or finishing.
enum class RunState { idle, running, paused, finishing, finished, stopped };

constexpr bool isActive(RunState run)
{
    return run == RunState::running || run == RunState::paused || run == RunState::finishing;
}
