/*
 * Keeps the process's one list-report runner in a function-local static, which setListReportRunner
 * replaces and listReportRunner reads.
 */
#include "shell/list_report.h"

namespace shell {

namespace {

ListReportRunner &runner()
{
    static ListReportRunner current;
    return current;
}

} // namespace

void setListReportRunner(ListReportRunner newRunner)
{
    runner() = std::move(newRunner);
}

const ListReportRunner &listReportRunner()
{
    return runner();
}

} // namespace shell
