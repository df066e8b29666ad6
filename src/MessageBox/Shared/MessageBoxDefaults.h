#pragma once
// The library's own captions. The program's dialogs set every caption from its dictionaries;
// these serve code without a dictionary.

#include <QString>

namespace MessageBox::Shared {

struct MessageBoxDefaults {
    QString OkText = QStringLiteral("确定");
    QString YesText = QStringLiteral("是");
    QString NoText = QStringLiteral("否");
    QString CancelText = QStringLiteral("取消");
    QString CloseText = QStringLiteral("X");
};

} // namespace MessageBox::Shared
