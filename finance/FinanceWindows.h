#pragma once
// The secondary windows of the finance pages.
#include "services/SecondaryWindow.h"

namespace duv {

class TBudget_Main1 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TBudget_Main1(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TBudget_Main1"), QStringLiteral("Expenses Add"), parent)
    {
    }
};

} // namespace duv
