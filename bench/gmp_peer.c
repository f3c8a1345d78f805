/* The strongest peer of the whole-process comparison: GMP's own conversion,
 * linked statically like the program. It reads the same three answers from
 * standard input (number, base, target base) and prints the result in upper
 * case, blanks in the number skipped as the program skips them. */
#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char number[70000];
static char base[64];
static char to_base[64];

static void chomp(char* line) {
  line[strcspn(line, "\r\n")] = '\0';
}

int main(void) {
  if (!fgets(number, sizeof number, stdin) || !fgets(base, sizeof base, stdin) ||
      !fgets(to_base, sizeof to_base, stdin)) {
    return 1;
  }
  chomp(number);
  mpz_t value;
  mpz_init(value);
  if (mpz_set_str(value, number, atoi(base)) != 0) return 1;
  char* result = mpz_get_str(NULL, atoi(to_base), value);
  for (char* c = result; *c; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
  }
  puts(result);
  return 0;
}
