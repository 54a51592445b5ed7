#pragma once

// The main window's mode: the start screen, transcription or the caption editor.
enum class AppMode { home, transcribe, edit };
