// The game executable: everything lives in the game library.
#include "main.h"

int main()
{
   return vextora_main();
}
END_OF_MAIN()
