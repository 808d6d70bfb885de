/*
 * Gives the abstract page device its out-of-line virtual destructor.
 */
#include "platform/print/page_device.h"

namespace print {

PageDevice::~PageDevice() = default;

} // namespace print
