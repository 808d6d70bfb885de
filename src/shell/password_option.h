#pragma once

#include <QString>

class QTextStream;

namespace shell {

// The command-line option with which the administrator sets the installation's access password.
inline constexpr const char *kSetPasswordOption = "--imposta-password";

bool hasSetPasswordOption(int argc, char **argv);

// Reads the new access password (at most 10 characters) from in, a second time to confirm when
// confirm is set, and stores its hash in the installation's settings; messages go to out.
// Returns the process's exit code: 0 when the password was stored.
int setPasswordFrom(QTextStream &in, QTextStream &out, bool confirm);

// The option's whole run on the standard input and error: the typing is not echoed when the
// input is a terminal, which is also asked for the password twice.
int runSetPasswordOption();

} // namespace shell
