#pragma once

#include "transcribe/recognition_link.h"

#include <memory>

// A link lives until it is closed, as its owner in the application closes
// it. Tests close theirs and wait until that has run, so that no callback
// reaches a test that is over.
inline void closeLink(std::shared_ptr<RecognitionLink>& link)
{
    if (!link)
        return;
    link->close();
    link->queue().sync([] {});
    link.reset();
}
