/*
 * Gives a capture context its text form and its hash, with the stream operator printing the text
 * that ToString builds.
 */
#include "Kelvarin/DevTools/Screenshot/CaptureContext.h"

#include "Kelvarin/ViewModels/MainViewModel.h"
#include "ScreenshotKit/RecordText.h"

#include <QHashFunctions>
#include <QQuickWindow>

namespace Kelvarin::DevTools::Screenshot {

QString CaptureContext::ToString() const
{
    using namespace Quennick::ScreenshotKit::RecordText;
    return Record(QStringLiteral("CaptureContext"), {{"Vm", Element(Vm)}, {"Window", Element(Window)}, {"DemoDir", DemoDir}});
}

std::ostream& operator<<(std::ostream& stream, const CaptureContext& value)
{
    return Quennick::ScreenshotKit::RecordText::Print(stream, value.ToString());
}

std::size_t qHash(const CaptureContext& context, std::size_t seed) noexcept
{
    // Mixes the same three members that the defaulted == compares, the pointers by address, so
    // equal contexts hash alike.
    return qHashMulti(seed, context.Vm, context.Window, context.DemoDir);
}

} // namespace Kelvarin::DevTools::Screenshot
