#pragma once

class AppBloc;
class AppProviders;

// The providers of the application-wide state holders of the running application; null before it
// is made and after it ends. Only the shell asks: it hands the holders on to what it makes.
AppProviders *runningProviders();

// The application-wide state holder of the running application; null when there is none.
AppBloc *runningAppBloc();
