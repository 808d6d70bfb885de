#pragma once

#include "support/list_windows.h"

// Types text into a list's search prompt once it is up, and confirms it.
inline void answerListSearch(const QString &text)
{
    answerPrompt(text, QStringLiteral("&CERCA"));
}
