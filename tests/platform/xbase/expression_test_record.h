#pragma once

#include "platform/xbase/expression_context.h"
#include "platform/xbase/text.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <cassert>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/qt_print.h"

// A value as a failure message shows it.
inline std::string shownValue(const xbase::Value &value)
{
    std::ostringstream shown;
    xbase::PrintTo(value, &shown);
    return shown.str();
}

inline testing::AssertionResult sameValue(const char *actualText, const char *expectedText,
                                          const xbase::Value &actual, const xbase::Value &expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actualText << " is " << shownValue(actual) << ", "
                                       << expectedText << " is " << shownValue(expected);
}

#define EXPECT_VALUE(actual, expected) EXPECT_PRED_FORMAT2(sameValue, actual, expected)

// A hand-made record that is both the field resolver and the current record, as a table's work
// area is for the expressions evaluated on it.
struct TestField
{
    QString name;
    char type;
    int width;
    int decimals;
    xbase::Value value;
};

class TestRecord final : public xbase::ExpressionFields, public xbase::ExpressionRecord
{
public:
    TestRecord() = default;
    explicit TestRecord(std::vector<TestField> fields) : m_fields(std::move(fields))
    {
        for (TestField &field : m_fields)
            field.value = stored(field, field.value);
    }

    // Replaces a field's value as a write to the record would (text padded to the width).
    void set(const QString &name, const xbase::Value &value)
    {
        TestField &field = m_fields[std::size_t(indexOf(name))];
        field.value = stored(field, value);
    }
    // Hands over a value as it is, whatever the field's type.
    void setRaw(const QString &name, const xbase::Value &value)
    {
        m_fields[std::size_t(indexOf(name))].value = value;
    }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    void setRecordNumber(int number) { m_recordNumber = number; }
    const std::vector<TestField> &fields() const { return m_fields; }

    std::optional<xbase::ExpressionField> field(const QString &name) const override
    {
        const int index = indexOf(name);
        if (index < 0)
            return std::nullopt;
        const TestField &field = m_fields[std::size_t(index)];
        return xbase::ExpressionField{index, field.type, field.width, field.decimals};
    }
    xbase::Value fieldValue(int index) const override { return m_fields[std::size_t(index)].value; }
    bool isDeleted() const override { return m_deleted; }
    int recordNumber() const override { return m_recordNumber; }

private:
    int indexOf(const QString &name) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name == name)
                return int(i);
        }
        return -1;
    }
    static xbase::Value stored(const TestField &field, const xbase::Value &value)
    {
        if (field.type == 'C')
            return xbase::Value(xbase::padRight(value.text(), field.width));
        return value;
    }

    std::vector<TestField> m_fields;
    bool m_deleted = false;
    int m_recordNumber = 1;
};

// Program variables looked up by upper-cased name.
inline xbase::VariableLookup variablesFrom(const QHash<QString, xbase::Value> &values)
{
    return [values](const QString &name) -> std::optional<xbase::Value> {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key().toUpper() == name)
                return it.value();
        }
        return std::nullopt;
    };
}
