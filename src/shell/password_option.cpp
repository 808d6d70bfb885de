/*
 * Implements the command-line option that sets the access password: the option is found in argv,
 * and the password is read from a text stream, checked, then handed to setup::setAccessPassword.
 * On a terminal, NoEcho hides the typing for the whole run and the password is asked twice.
 */
#include "shell/password_option.h"

#include "setup/access_password.h"

#include <QTextStream>

#include <cstdio>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace shell {

namespace {

// Compared with the normalised form, not with the text as typed.
constexpr int kMaxLength = 10;

// Turns the terminal's echo off for its lifetime.
class NoEcho final
{
public:
    NoEcho()
    {
        // Stays inactive when the input is not a terminal or its settings cannot be read; then
        // nothing is changed, and nothing is restored later.
        m_active = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before this point, so keys pressed early do not
        // become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~NoEcho()
    {
        // Runs on every return from runSetPasswordOption, so the terminal gets its echo back even
        // after an error.
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    NoEcho(const NoEcho &) = delete;
    NoEcho &operator=(const NoEcho &) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

QString readLine(QTextStream &in, QTextStream &out, const QString &prompt)
{
    out << prompt;
    out.flush();
    const QString line = in.readLine();
    // The newline stands in for the Enter key, which is not echoed while echo is off.
    out << '\n';
    out.flush();
    return line;
}

} // namespace

bool hasSetPasswordOption(int argc, char **argv)
{
    // Starts at 1 to skip the program's name, and matches only an argument equal to the whole
    // option.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kSetPasswordOption) == 0)
            return true;
    }
    return false;
}

int setPasswordFrom(QTextStream &in, QTextStream &out, bool confirm)
{
    const QString password = readLine(in, out, QStringLiteral("Nuova password di accesso: "));
    // Emptiness and length are judged on the normalised form. For example, a normalised text of 11
    // characters exits with 1, while setAccessPassword still receives the password as typed.
    const QString normalised = setup::normalisedPassword(password);
    if (normalised.isEmpty()) {
        out << "Password vuota: nessuna modifica.\n";
        return 1;
    }
    if (normalised.size() > kMaxLength) {
        out << "La password ha al massimo " << kMaxLength << " caratteri: nessuna modifica.\n";
        return 1;
    }
    if (confirm) {
        const QString again = readLine(in, out, QStringLiteral("Ripetere la password: "));
        // Both entries are normalised before they are compared.
        if (setup::normalisedPassword(again) != normalised) {
            out << "Le due password non coincidono: nessuna modifica.\n";
            return 1;
        }
    }
    QString error;
    // The message from setAccessPassword is printed as given, and the exit code is 1.
    if (!setup::setAccessPassword(password, &error)) {
        out << error << '\n';
        return 1;
    }
    out << "Password di accesso impostata.\n";
    return 0;
}

int runSetPasswordOption()
{
    QTextStream in(stdin);
    QTextStream out(stderr);
    // Tested before NoEcho is built: piped input is read once, with no confirmation.
    const bool terminal = isatty(STDIN_FILENO);
    NoEcho quiet;
    return setPasswordFrom(in, out, terminal);
}

} // namespace shell
