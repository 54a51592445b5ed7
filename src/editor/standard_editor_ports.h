#pragma once

#include "editor/editor_model.h"

// The editor's ports on the real world: FFmpeg for probes, plays and
// pictures, a thread pool for slow steps, the steady clock and the standard
// video export, each in the place `given` leaves empty. Dialogs and the
// spell checker are the caller's.
EditorModel::Ports standardEditorPorts(EditorModel::Ports given = {});
