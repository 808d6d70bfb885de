#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace os {

// Workstation figures for the error report and the about box, read from /proc and /etc on
// Linux. Every function answers something sensible (empty text, 0) when a figure is missing.

// The processor's model name ("Intel(R) Xeon(R) ...") and its clock in MHz.
QString cpuName();
double cpuMhz();

// Physical memory and the part still available, in bytes.
std::int64_t physicalMemory();
std::int64_t availableMemory();

// "Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)".
QString osVersion();

// Names of the running programs of this user (kernel threads left out), as the kernel knows
// them: never their command lines, which may carry passwords.
QStringList userProcesses();

// This process's memory in use now and its highest use so far, in bytes.
std::int64_t processMemory();
std::int64_t processPeakMemory();

// Full path of the running executable.
QString executablePath();

// Parsers of the /proc texts above, kept apart so tests can feed them.
QString cpuNameFrom(const QString &cpuinfo);
double cpuMhzFrom(const QString &cpuinfo);
// A "Key:   1234 kB" line of /proc/meminfo or /proc/self/status, in bytes; 0 when missing.
std::int64_t kilobyteFieldFrom(const QString &text, const QString &key);

} // namespace os
