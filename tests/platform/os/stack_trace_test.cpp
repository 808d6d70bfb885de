/*
 * Tests the stack trace helpers: routineName trims a demangled signature down to the routine's
 * name, and lastThrowStack gives the frames recorded at the latest throw, each marked as the
 * program's own or not. The parameterised table feeds routineName signatures with templates,
 * lambdas, operator() and const qualifiers.
 */
#include "platform/os/stack_trace.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct NameCase
{
    const char *function;
    const char *routine;
};

class RoutineName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(RoutineName, DropsTheParameterList)
{
    EXPECT_EQ(os::routineName(QString::fromUtf8(GetParam().function)),
              QString::fromUtf8(GetParam().routine));
}

// Only the final parameter list and a trailing const are removed; parentheses inside the name, as
// in operator() or the open(int) scope of a lambda, stay. A name with no parameter list, such as
// main or ?, comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Names, RoutineName,
    ::testing::Values(NameCase{"framework::APRI_DB(QString const&, int)", "framework::APRI_DB"},
                      NameCase{"table::WorkArea::checkIndexAgainstLastRecords()",
                               "table::WorkArea::checkIndexAgainstLastRecords"},
                      NameCase{"table::WorkArea::eof() const", "table::WorkArea::eof"},
                      NameCase{"std::function<void ()>::operator()() const",
                               "std::function<void ()>::operator()"},
                      NameCase{"shell::runGuarded(std::function<void ()> const&)",
                               "shell::runGuarded"},
                      NameCase{"documents::open(int)::{lambda()#1}::operator()() const",
                               "documents::open(int)::{lambda()#1}::operator()"},
                      NameCase{"(anonymous namespace)::failDeepInside()",
                               "(anonymous namespace)::failDeepInside"},
                      NameCase{"main", "main"}, NameCase{"?", "?"}));

// Kept out of line so it has a frame of its own at the top of the recorded stack.
__attribute__((noinline)) void throwHere()
{
    throw std::runtime_error("x");
}

TEST(StackTrace, TheThrowsStackNamesTheProgramsRoutinesAndNotTheLibraries)
{
    try {
        throwHere();
    } catch (const std::exception &) {
    }
    // Read after the exception has been caught, so the frames must have been kept from the throw
    // itself.
    const std::vector<os::StackFrame> stack = os::lastThrowStack();
    ASSERT_FALSE(stack.empty());
    EXPECT_TRUE(stack.front().own);
    // Compared with endsWith because the routine sits in an anonymous namespace, which prefixes
    // its name.
    EXPECT_TRUE(os::routineName(stack.front().function).endsWith(QStringLiteral("throwHere")))
        << stack.front().function.toStdString();
    EXPECT_GT(stack.front().line, 0);
    bool library = false;
    for (const os::StackFrame &frame : stack) {
        // Frames from std_function.h, from shared objects or with no source file must never count
        // as the program's own.
        if (frame.file.endsWith(QStringLiteral("std_function.h")) ||
            frame.file.contains(QStringLiteral(".so")) || frame.file.isEmpty()) {
            EXPECT_FALSE(frame.own) << frame.file.toStdString();
        }
        library = library || !frame.own;
    }
    EXPECT_TRUE(library) << "the test runner's own frames lie in a library";
}

} // namespace
