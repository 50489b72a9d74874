// The error type: the message that scripts compare stays as it is, and the message for a person
// adds the path and the system's reason after it.
#include "platform/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/error_reasons.h"

namespace skerrow {
namespace {

// Each case checks two texts. what() must stay exactly the message that scripts compare.
// FullMessage adds ": path" and then ": reason", and an empty part adds nothing. The path is left
// out when the error says its message already names it; this goes by that mark, not by searching
// the text. For example, ThrowWriteError("/x/out/menu.dat", kNoSpace) gives "Stream write error"
// from what(), and "Stream write error: /x/out/menu.dat: no space left on device" from
// FullMessage.
TEST(Error, FullMessageAddsThePathWhenUnnamedAndTheReason) {
  const struct {
    const char* name;
    std::function<void()> raise;
    const char* what;
    const char* full;
  } cases[] = {
      {"open, with a reason", [] { ThrowCannotOpen("/x/menu.dat", reasons::kPermissionDenied); },
       "Cannot open file /x/menu.dat", "Cannot open file /x/menu.dat: permission denied"},
      {"create, no reason known", [] { ThrowCannotCreate("/x/out/menu.dat"); },
       "Cannot create file /x/out/menu.dat", "Cannot create file /x/out/menu.dat"},
      {"write, with path and reason", [] { ThrowWriteError("/x/out/menu.dat", reasons::kNoSpace); },
       "Stream write error", "Stream write error: /x/out/menu.dat: no space left on device"},
      {"read, with a path only", [] { ThrowReadError("/x/menu.dat", ""); }, "Stream read error",
       "Stream read error: /x/menu.dat"},
      {"read, with a reason only", [] { ThrowReadError("", reasons::kInputOutput); },
       "Stream read error", "Stream read error: input/output error"},
      {"read, nothing known", [] { ThrowReadError(); }, "Stream read error", "Stream read error"},
      // A path that the message holds somewhere, but not as the path it names, still follows.
      {"a path the message happens to contain",
       [] { throw Error("Stream read error", "read", reasons::kEndOfFile); }, "Stream read error",
       "Stream read error: read: unexpected end of file"},
      {"a message that names the path inside",
       [] {
         // NamingPath marks the message as already naming its path, so the full message appends
         // only the reason.
         throw Error::NamingPath("Stream write error: /x/a.lst may be left half written",
                                 "/x/a.lst", reasons::kInputOutput);
       },
       "Stream write error: /x/a.lst may be left half written",
       "Stream write error: /x/a.lst may be left half written: input/output error"},
      {"a replaced message keeping the reason",
       [] { throw Error("Failed to Save Stream", "/x/r.rtf", reasons::kNoSpace); },
       "Failed to Save Stream", "Failed to Save Stream: /x/r.rtf: no space left on device"},
      {"no file concerned", [] { ThrowListIndex(3); }, "List index out of bounds (3)",
       "List index out of bounds (3)"},
      {"an exception of another type", [] { throw std::runtime_error("bad_alloc, say"); },
       "bad_alloc, say", "bad_alloc, say"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.raise();
      // This is reached only when raise returns without throwing, so the case fails instead of
      // passing with no checks made.
      ADD_FAILURE() << "nothing raised";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.what);
      // For an exception that is not an Error, as in the last case, the full message is just
      // what().
      EXPECT_EQ(FullMessage(e), c.full);
    }
  }
}

// ThrowCannotCreate puts the path into its message, so MessageNamesPath is true. ThrowWriteError
// keeps the message plain and holds the path only beside it.
TEST(Error, ThrowersKeepPathAndReasonApart) {
  try {
    ThrowCannotCreate("/x/out", reasons::kInUse);
  } catch (const Error& e) {
    EXPECT_EQ(e.Path(), "/x/out");
    EXPECT_EQ(e.Reason(), "it is in use by another program");
    EXPECT_TRUE(e.MessageNamesPath());
  }
  try {
    ThrowWriteError("/x/out", reasons::kNoSpace);
  } catch (const Error& e) {
    EXPECT_EQ(e.Path(), "/x/out");
    EXPECT_EQ(e.Reason(), "no space left on device");
    EXPECT_FALSE(e.MessageNamesPath());
  }
}

// Line breaks and runs of blanks or tabs each become one space. Surrounding blanks and trailing
// dots go. The first letter is lowered, except in an abbreviation such as NTFS or I/O, or when it
// is not ASCII.
TEST(Error, SystemTextsBecomeOneLowerCaseLine) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"No such file or directory", "no such file or directory"},
      {"Access is denied.\r\n", "access is denied"},
      {"A device attached to the system is not functioning.\r\n",
       "a device attached to the system is not functioning"},
      {"The first line.\r\nThe second line.\r\n", "the first line. The second line"},
      {"  Blanks\taround\t\t.  ", "blanks around"},
      // An abbreviation keeps its capitals.
      {"NTFS volume is corrupt.", "NTFS volume is corrupt"},
      {"I/O error", "I/O error"},
      // Not ASCII: left as the system wrote it.
      {"\u00c9chec.", "\u00c9chec"},
      {"", ""},
      {"\r\n", ""},
      {"...", ""},
  };
  // Text made only of breaks or dots, such as "\r\n" or "...", gives an empty reason.
  for (const auto& c : cases) {
    EXPECT_EQ(ReasonFromSystemText(c.text), c.reason) << c.text;
  }
}

}  // namespace
}  // namespace skerrow
