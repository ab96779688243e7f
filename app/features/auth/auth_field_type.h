#pragma once

// What an account text field holds: an e-mail shows its characters, a password hides them.
enum class AuthFieldType { email, password };
