#pragma once

// What the screens show for the sign engine and its connection; derived from
// the model's state on every read, never stored.
enum class EngineDisplay { off, warming, ready, transcribing, paused, reconnecting, offline };
