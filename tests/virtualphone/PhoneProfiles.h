#pragma once
// Profiles and answers the virtual phone's tests share.

#include "virtualphone/VirtualPhoneProfile.h"

#include <QByteArray>

// The default phone with echo off, so that answers compare alone.
inline corvane::VirtualPhoneProfile quiet()
{
    corvane::VirtualPhoneProfile profile;
    profile.echo = false;
    return profile;
}

// The quiet phone with one change: with([](auto &p) { p.rejectAt = true; })
template <typename Change>
corvane::VirtualPhoneProfile with(Change change)
{
    corvane::VirtualPhoneProfile profile = quiet();
    change(profile);
    return profile;
}

// An information line followed by OK, as the phone frames it.
inline QByteArray info(const QByteArray &line)
{
    return "\r\n" + line + "\r\n\r\nOK\r\n";
}
