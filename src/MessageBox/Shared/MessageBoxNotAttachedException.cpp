/*
 * Builds the error text from the name of the refused operation and three remedies, and keeps the
 * name separately so handlers need not parse the text.
 */
#include "MessageBox/Shared/MessageBoxNotAttachedException.h"

namespace MessageBox::Shared {

// The base class is initialised first and m_operation second, both from the same argument.
MessageBoxNotAttachedException::MessageBoxNotAttachedException(const std::string& operation)
    : InvalidOperationException("MessageBoxManager 上没有绑定任何 viewer, " + operation +
                                " 无法显示对话框。\n"
                                "修复方式(三选一):\n"
                                "  1) UI 侧执行 viewer.Attach(manager) (或旧写法 viewer.MessageBoxManager = manager);\n"
                                "  2) 本进程确实没有 UI —— 注入 NullMessageBoxService.Instance 代替 MessageBoxManager;\n"
                                "  3) 单元测试 —— 注入 MessageBox.Shared.Testing.FakeMessageBoxService。"),
      m_operation(operation)
{
}

} // namespace MessageBox::Shared
