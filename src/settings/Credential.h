#pragma once

#include <cstddef>
#include <string>

namespace gw::settings {

// The stored form of the game account's name and password in settings.ini.
//
// Older launchers stored the raw bytes of one 128-byte Blowfish CBC buffer (the text,
// a zero byte, padding) up to the cipher text's first zero byte. That form cannot hold
// every text: a zero, CR or LF byte early in the cipher text cuts the value or breaks
// the file's line, and a value that begins or ends with a blank or a quote is changed
// by the profile functions when they read it. Those functions also carry the value
// through Unicode in the system's ANSI code page, and in a double-byte code page (such
// as 932, Japanese) many byte sequences are no character and come back changed. So
// the padding is chosen to give the shortest value of that form that reads back
// unchanged in the code page the launcher runs under; when no padding gives one, the
// value is written in a line-safe form instead: the marker "~gw64~" and the base64 of
// the cipher blocks up to the one holding the text's zero byte, plain ASCII. Both
// forms read back.

constexpr std::size_t CredentialBlockSize = 128;

// The key when the player has not set one of their own.
inline constexpr char DefaultCredentialKey[] = "kes+hojaQinA%pim";

// Where the player may set another key (it is not part of settings.ini): the string
// value "CredentialKey" under HKEY_CURRENT_USER\Software\Pellworth\Gatewright.
inline constexpr char CredentialKeyRegistryPath[] = "Software\\Pellworth\\Gatewright";
inline constexpr char CredentialKeyValueName[] = "CredentialKey";

// The key in force: the registry value when present, else the default. An empty or
// non-text value raises a gw::Error naming the value.
std::string CredentialKey();

// The stored value of an account name or password (at most 127 bytes; a longer text
// raises a gw::Error). It reads back, through the profile functions, as the text
// without the blanks and control bytes at its ends.
std::string EncryptCredential(const std::string& text);
std::string EncryptCredential(const std::string& text, const std::string& key);

// The text a non-empty stored value holds, trimmed. A value stored under another key
// gives some other text, without an error.
std::string DecryptCredential(const std::string& value);

// The longest account name or password, in bytes, that fits the credential block
// together with its closing zero byte.
constexpr int MaxCredentialLength = 127;

// True when `stored` lies within one line of settings.ini and decrypts to `text`
// without the blanks at its ends, i.e. when storing it loses nothing.
bool CredentialReadsBack(const std::string& text, const std::string& stored);
std::string DecryptCredential(const std::string& value, const std::string& key);

}  // namespace gw::settings
