/*
 * Registers existing C++ types with QML through otherwise empty carriers, which hold the
 * registration macros so that the model classes need none. Each carrier names its foreign type and
 * the name QML sees. The classes are marked uncreatable, so QML can type properties with them but
 * gets the given message when it tries to instantiate one.
 */
#pragma once
// QML names for the message-box model, whose library links no QML, so that the overlay and
// the application's dialog template declare typed properties.

#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/HorizontalAlignment.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "MessageBox/Shared/TextInputViewModel.h"
#include "MessageBox/Shared/VerticalAlignment.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace MessageBox::Views::QmlForeign {

// The gadget macro gives the carrier the meta-object that type registration reads; the struct
// itself holds no state.
struct MessageBoxViewModelForeign {
    Q_GADGET
    QML_FOREIGN(MessageBox::Shared::MessageBoxViewModel)
    QML_NAMED_ELEMENT(MessageBoxViewModel)
    QML_UNCREATABLE("Dialogs are built by the code that shows them.")
};

struct ButtonBehaviorForeign {
    Q_GADGET
    QML_FOREIGN(MessageBox::Shared::ButtonBehavior)
    QML_NAMED_ELEMENT(ButtonBehavior)
    QML_UNCREATABLE("Buttons are built by the code that shows the dialog.")
};

struct ButtonBehaviorCollectionForeign {
    Q_GADGET
    QML_FOREIGN(MessageBox::Shared::ButtonBehaviorCollection)
    QML_NAMED_ELEMENT(ButtonBehaviorCollection)
    QML_UNCREATABLE("Belongs to its dialog.")
};

struct TextInputViewModelForeign {
    Q_GADGET
    QML_FOREIGN(MessageBox::Shared::TextInputViewModel)
    QML_NAMED_ELEMENT(TextInputViewModel)
    QML_UNCREATABLE("Built by the code that shows the dialog.")
};

namespace HorizontalAlignmentForeign {
// The alignments are enums inside namespaces, so their carriers are namespaces too and use the
// namespace forms of the macros.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(MessageBox::Shared::HorizontalAlignmentEnum)
QML_NAMED_ELEMENT(HorizontalAlignment)
} // namespace HorizontalAlignmentForeign

namespace VerticalAlignmentForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(MessageBox::Shared::VerticalAlignmentEnum)
QML_NAMED_ELEMENT(VerticalAlignment)
} // namespace VerticalAlignmentForeign

} // namespace MessageBox::Views::QmlForeign
