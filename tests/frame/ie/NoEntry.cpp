// A library by the checker's name without its entry.
extern "C" __attribute__((visibility("default"))) int ConsisteInscricao() {
  return 0;
}
