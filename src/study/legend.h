// The legend and the choice of the investigated parameter, at the start of every request.
#pragma once

namespace study {

// Draws the thirteen legend texts onto the screen as it is (nothing is cleared).
void Dani();

// Reads one key, sets the drawing colour to 14 and, for a parameter key (q, w, e, r, p, o, or
// й, ц, у, к, з, щ that the same keys type in the Ukrainian layout), draws its two-line caption;
// returns the key's code unchanged (0 for the first half of a key without a character code,
// whose second half is left for the next read).
int Vubir();

}  // namespace study
