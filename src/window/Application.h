#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <string>

namespace gw {

// The one application object of the process: its title, the state of its message
// loop (RunMessageLoop) and the standard error box. Reached through
// Application::Get().
class Application {
public:
    static Application& Get();

    // Registers the common controls (version 6 through the manifest) the first time
    // it is called. The windows that use them call it; a start without them loads no
    // common controls library at all.
    void EnsureCommonControls();

    // The caption of every error box and message box the launcher shows.
    std::string Title;

    // Ends the message loop the next time control returns to it.
    void Terminate();
    [[nodiscard]] bool Terminated() const noexcept { return terminated_; }

    // Dispatches every message waiting in the queue, then returns.
    void ProcessMessages();

    // The standard error box for the exception currently in flight: its message
    // (see ErrorBoxText), the title as caption, the error icon and an OK button.
    // This box and the one below take fresh key presses only: the auto-repeat of a key
    // held since before the box appeared never presses its buttons.
    void ShowException(const std::exception_ptr& error) noexcept;

    // A modal message box with the given caption; returns the button pressed.
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags);

private:
    Application() = default;
    bool terminated_ = false;
    bool commonControls_ = false;
};

// The error box's text: the message of a gw::Error, followed by a full stop when it
// is not empty and its last character's code is above that of "."; empty for an
// error of any other kind.
std::string ErrorBoxText(const std::exception_ptr& error);

// A box's text with its long unbroken runs (a path, an address) broken into lines of at
// most `longestRun` characters, after a backslash or slash where one lies in the second
// half of the line, else at the line's end; never inside a double-byte character. A box
// is as wide as its longest word, so an unbroken path of some hundred characters would
// take a box wider than the screen. Every box of the launcher shows its text this way.
std::string BoxLines(const std::string& text, std::size_t longestRun = 64);

}  // namespace gw
