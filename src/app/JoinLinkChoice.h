#pragma once

class TfrmSettings;

// Lets the settings dialog show whether bf2:// join links open with this launcher and
// change that on OK: ticked registers them for the current user (asking first when
// another program has them), unticked removes the registration when it is this
// launcher's own.
void ConnectJoinLinks(TfrmSettings& dialog);
