// Stands in for the TLS libraries under their usual names: it loads, but
// holds none of their functions, so Qt's TLS backend cannot start.
extern "C" void vantorel_no_tls() {}
