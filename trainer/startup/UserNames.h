#pragma once
// Login names are one user whatever their letter case, in every script: the
// database's NOCASE folds ASCII letters only ("ZOË" and "zoë" would be two
// users), so the program compares them itself. User is a small table.
// A name is compared as a one-line box shows it (SingleLineText::Clean), so a
// name stored with a line break still logs in as typed from the list.

#include <QString>
#include <optional>

namespace UserNames {

// The full name (User.Name) of the first user, in stored order, whose login
// name is the same as `userName`; none when there is no such user.
std::optional<QString> candidateNameOf(const QString& userName);

// True when two login names are the same user.
bool Same(const QString& a, const QString& b);

}  // namespace UserNames
