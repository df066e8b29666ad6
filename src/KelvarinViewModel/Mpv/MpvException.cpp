/*
 * Passes the code on together with the text from mpv_error_string.
 */
#include "KelvarinViewModel/Mpv/MpvException.h"

#include <mpv/client.h>

namespace Kelvarin::Mpv {

MpvException::MpvException(int code)
    : MpvException(mpv_error_string(code), code)
{
}

} // namespace Kelvarin::Mpv
