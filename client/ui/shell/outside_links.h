#pragma once
// The addresses the shell hands to the system: web pages and mails. Their texts come from the
// language documents, which downloaded content can replace, so only the expected kinds go out:
// a web page must be an https address, a mail a plain address; anything else is logged as an
// error naming what asked, and nothing is opened.
//
//   OpenWebPage(world, texts.Localize("privacy_url"), "the terms' agreement button");
//   OpenMail(world, texts.Localize("helpMail"), "Help from Ann", "Describe ...", "the support button");
//   // mailto:help@example.com?subject=Help%20from%20Ann&body=Describe%20...

#include <string>
#include <string_view>

namespace cairn::engine {
class World;
}

namespace cairn::ui {

// Form encoding with every "+" then written "%20": mail programs read a plus as itself.
std::string EscapeForMail(std::string_view text);

// "https://" and at least a host, without spaces or control characters.
bool IsSafeWebAddress(std::string_view url);
// One address: a local part, "@", a domain; no spaces, controls or the characters that would
// start or split a query ("?", "&", "#", "%", ":", "/", ",", ";", "<", ">", quotes).
bool IsPlainMailAddress(std::string_view address);

// True when the address went to the system.
bool OpenWebPage(engine::World& world, std::string_view url, std::string_view askedBy);
bool OpenMail(engine::World& world, std::string_view address, std::string_view subject, std::string_view body,
              std::string_view askedBy);

}  // namespace cairn::ui
