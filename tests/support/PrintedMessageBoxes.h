#pragma once
// The message boxes of a program run as a separate test process: each prompt
// goes to standard output for the test to read, answered Yes or OK.

#include "MessageBox.h"

#include <QString>
#include <cstdio>

class PrintedMessageBoxes : public MessageBoxService {
public:
    int show(const QString& prompt, int buttons, const QString&) override
    {
        std::printf("BOX: %s\n", prompt.toUtf8().constData());
        std::fflush(stdout);
        const int kind = buttons & 0x7;
        return (kind == vbYesNo || kind == vbYesNoCancel) ? vbYes : vbOK;
    }
};
