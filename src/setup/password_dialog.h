#pragma once

namespace setup {

// The access-password dialog: true when "&CONFERMA" closed it with the installation's access
// password typed (compared trimmed, in upper case); false otherwise, without a message.
bool PASSWORD();

} // namespace setup
