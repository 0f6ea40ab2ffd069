/*
 * Binds the form's player pointer by name; null on a type mismatch.
 */
#include "host/Unit1.h"

namespace host {

void TForm1::loaded() {
    ShockwaveFlash1 = dynamic_cast<TShockwaveFlash*>(find_control("ShockwaveFlash1"));
}

} // namespace host
