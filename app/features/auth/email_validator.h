#pragma once

class QString;

// The e-mail syntax rule of the account forms: one "@", a non-empty local part, a domain with a dot
// that neither starts nor ends it, and no white space anywhere.
bool isEmailValid(const QString &email);
