// SPDX-License-Identifier: GPL-3.0-or-later
// The web addresses behind the About window's four links and the two host
// names it shows. This is the one place to change them.
//
// The values below are placeholders on reserved example hosts: put the real
// pages here before a release. Each address must be an http or https address
// with a host; the window refuses to open anything else. Label3 shows its
// host between fixed texts that take 232 pixels, so a host name of more
// than about 45 pixels (8 characters) runs under lurl3; lurl4's caption has
// room for 74 pixels (about 13 characters).
#pragma once

struct AboutLinks {
  const char* ForumTopicUrl;       // lurl1: the author's forum topic in which this program is published
  const char* FirmwarePageUrl;     // lurl2: the firmware maker's page where new firmware versions appear
  const char* DiscussionTopicUrl;  // lurl3: the main discussion of the cruise control on a public forum
  const char* SiteHomeUrl;         // lurl4: the home page of the author's web site
  const char* PublicForumHost;     // shown in Label3: the host of DiscussionTopicUrl's forum
  const char* SiteHost;            // the caption of lurl4: the host of SiteHomeUrl
};

inline constexpr AboutLinks kAboutLinks{
    .ForumTopicUrl = "https://forum.example.org/topic/cruiseconf",
    .FirmwarePageUrl = "https://firmware.example.com/cruise-control",
    .DiscussionTopicUrl = "https://bbs.test/forum/cruise-control",
    .SiteHomeUrl = "https://example.org/",
    .PublicForumHost = "bbs.test",
    .SiteHost = "example.org",
};
